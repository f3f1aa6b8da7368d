#!/usr/bin/env python3
"""The flood benchmark's ceiling: an IRC client that only reads and counts
lines, answers PING and a CTCP VERSION, and sends each line given on its
standard input to the server as it is.

Usage: count_lines.py PORT NICK CHANNEL   (prints "joined" once in the channel)
"""
import socket
import sys
import threading

VERSION_REQUEST = b"\x01VERSION\x01"


def main():
    port, nick, channel = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    sock = socket.create_connection(("127.0.0.1", port))
    sock.sendall(f"NICK {nick}\r\nUSER {nick} 0 * :{nick}\r\n".encode())

    def forward_input():
        for line in sys.stdin:
            sock.sendall(line.rstrip("\n").encode() + b"\r\n")

    threading.Thread(target=forward_input, daemon=True).start()
    pending = b""
    joined = False
    while True:
        chunk = sock.recv(1 << 16)
        if not chunk:
            return
        *complete, pending = (pending + chunk).split(b"\n")
        for line in complete:
            if line.startswith(b"PING"):
                sock.sendall(b"PONG" + line[4:].rstrip(b"\r") + b"\r\n")
            elif VERSION_REQUEST in line and line.startswith(b":"):
                sender = line[1:].split(b"!", 1)[0]
                sock.sendall(b"NOTICE " + sender + b" :\x01VERSION counter\x01\r\n")
            elif not joined and b" 001 " in line:
                sock.sendall(f"JOIN {channel}\r\n".encode())
            elif not joined and b" 366 " in line:
                joined = True
                print("joined", flush=True)


if __name__ == "__main__":
    main()
