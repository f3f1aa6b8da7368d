/*
 * Defines the shared layout values, starting with the Smartphone sizes.
 */
#include "app/layout_values.h"

bool isSmartphone = true;
int inputHeight = 20;
int clientWidth = 240;
int clientHeight = 294;
