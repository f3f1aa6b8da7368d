/*
 * Defines both counting functions with empty bodies, so the byte count passed in is ignored.
 */
#include "irc/traffic.h"

void CountSent(int) {}
void CountReceived(int) {}
