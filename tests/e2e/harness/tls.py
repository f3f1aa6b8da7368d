"""Certificates made by the test itself with Debian's openssl: a test CA, server
certificates signed by it and a self-signed one, each with its SHA-256
fingerprint, and the helper that makes a Wine prefix trust the test CA."""
import os
import subprocess
import tempfile

from .zelto import BUILD

# The name every TLS test connects to: a DNS name, because Wine never matches
# the IP-address entries of a certificate.
SERVER_NAME = "localhost"
OTHER_NAME = "other.zelto.test"


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


class Certificate:
    def __init__(self, directory, name):
        self.cert = os.path.join(directory, f"{name}.pem")
        self.key = os.path.join(directory, f"{name}.key")
        self.der = os.path.join(directory, f"{name}.der")

    def fingerprint(self):
        """64 upper-case hex digits, no colons."""
        out = subprocess.run(["openssl", "x509", "-in", self.cert, "-noout", "-fingerprint", "-sha256"],
                             check=True, capture_output=True, text=True).stdout
        return out.strip().split("=", 1)[1].replace(":", "").upper()


class TestPki:
    """A scratch folder with the test CA and these server certificates:
    trusted (localhost, by the CA), other_name (another host name, by the CA),
    self_signed (localhost), expired (localhost, by the CA, valid only in 2020)
    and unknown_issuer (localhost, by a second CA nobody trusts)."""

    def __init__(self, directory=None):
        self.dir = directory or tempfile.mkdtemp(prefix="zelto-pki-")
        self.ca = self._authority("ca", "Zelto Test CA")
        self.stranger_ca = self._authority("stranger-ca", "Zelto Unknown CA")
        self.trusted = self._signed("trusted", SERVER_NAME, self.ca)
        self.other_name = self._signed("other-name", OTHER_NAME, self.ca)
        self.expired = self._signed("expired", SERVER_NAME, self.ca, "20200101000000Z", "20200201000000Z")
        self.unknown_issuer = self._signed("unknown-issuer", SERVER_NAME, self.stranger_ca)
        self.self_signed = self._self_signed("self-signed", SERVER_NAME)
        for path in os.listdir(self.dir):  # servers may run as nobody
            os.chmod(os.path.join(self.dir, path), 0o644)
        os.chmod(self.dir, 0o755)

    def _key(self, name):
        openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", f"{name}.key",
                cwd=self.dir)

    def _der(self, cert):
        openssl("x509", "-in", cert.cert, "-outform", "DER", "-out", cert.der, cwd=self.dir)

    def _authority(self, name, subject):
        cert = Certificate(self.dir, name)
        self._key(name)
        openssl("req", "-x509", "-new", "-key", f"{name}.key", "-out", f"{name}.pem", "-days", "30",
                "-subj", f"/CN={subject}", "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=self.dir)
        self._der(cert)
        return cert

    def _extensions(self, name, host):
        path = os.path.join(self.dir, f"{name}.ext")
        with open(path, "w") as f:
            f.write(f"subjectAltName=DNS:{host}\nextendedKeyUsage=serverAuth\n"
                    "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n")
        return path

    def _signed(self, name, host, authority, not_before=None, not_after=None):
        cert = Certificate(self.dir, name)
        self._key(name)
        openssl("req", "-new", "-key", f"{name}.key", "-out", f"{name}.csr", "-subj", f"/CN={host}", cwd=self.dir)
        if not_before:
            self._sign_with_dates(name, host, authority, not_before, not_after)
        else:
            openssl("x509", "-req", "-in", f"{name}.csr", "-CA", authority.cert, "-CAkey", authority.key,
                    "-CAcreateserial", "-days", "30", "-extfile", self._extensions(name, host),
                    "-out", f"{name}.pem", cwd=self.dir)
        self._der(cert)
        return cert

    def _sign_with_dates(self, name, host, authority, not_before, not_after):
        """openssl ca, the one signer of this openssl that takes a start date."""
        db = os.path.join(self.dir, f"{name}-db")
        os.makedirs(db, exist_ok=True)
        open(os.path.join(db, "index.txt"), "w").close()
        config = os.path.join(self.dir, f"{name}-ca.cnf")
        with open(config, "w") as f:
            f.write(f"""[ca]
default_ca = test
[test]
dir = {db}
database = {db}/index.txt
new_certs_dir = {db}
serial = {db}/serial
default_md = sha256
policy = anything
unique_subject = no
[anything]
commonName = supplied
""")
        with open(os.path.join(db, "serial"), "w") as f:
            f.write("1000\n")
        openssl("ca", "-batch", "-config", config, "-in", f"{name}.csr", "-cert", authority.cert,
                "-keyfile", authority.key, "-startdate", not_before, "-enddate", not_after,
                "-extfile", self._extensions(name, host), "-out", f"{name}.pem", "-notext", cwd=self.dir)

    def _self_signed(self, name, host):
        cert = Certificate(self.dir, name)
        self._key(name)
        openssl("req", "-x509", "-new", "-key", f"{name}.key", "-out", f"{name}.pem", "-days", "30",
                "-subj", f"/CN={host}", "-addext", f"subjectAltName=DNS:{host}", cwd=self.dir)
        self._der(cert)
        return cert


def trust_root(env, certificate, remove=False):
    """Adds the certificate to (or removes it from) the trusted roots of the
    current user of the Wine prefix in env, and of no other prefix."""
    tool = os.path.join(BUILD, "tools", "trust_root.exe")
    with open(certificate.der, "rb") as der:
        subprocess.run(["wine", tool, "remove" if remove else "add"], env=env, check=True, stdin=der,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


CHANGE_CIPHER_SPEC, ALERT, HANDSHAKE, APPLICATION_DATA = 20, 21, 22, 23


def tls_records(data):
    """The record types of one direction of a TLS connection in order, and
    how many bytes follow the last whole record."""
    types, offset = [], 0
    while offset + 5 <= len(data):
        length = int.from_bytes(data[offset + 3:offset + 5], "big")
        if offset + 5 + length > len(data):
            break
        types.append(data[offset])
        offset += 5 + length
    return types, len(data) - offset


def plain_text_problems(data):
    """What shows one direction of a connection is not TLS throughout: bytes
    outside records, records of no TLS type, or anything but encrypted
    records after the change of cipher (its one encrypted handshake message,
    then application data and alerts). Empty when there is nothing."""
    types, rest = tls_records(data)
    problems = [f"{rest} bytes outside a record"] if rest else []
    problems += [f"record type {t}" for t in types if t not in (CHANGE_CIPHER_SPEC, ALERT, HANDSHAKE,
                                                                 APPLICATION_DATA)]
    if CHANGE_CIPHER_SPEC in types:
        after = types[types.index(CHANGE_CIPHER_SPEC) + 1:]
        if after[:1] != [HANDSHAKE] or any(t not in (APPLICATION_DATA, ALERT) for t in after[1:]):
            problems.append(f"records after the change of cipher: {after[:12]}")
    elif APPLICATION_DATA in types:
        problems.append("application data without a change of cipher")
    return problems
