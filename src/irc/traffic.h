#pragma once
// Adds bytes that went over the wire to the traffic counters.
void CountSent(int bytes);
void CountReceived(int bytes);
