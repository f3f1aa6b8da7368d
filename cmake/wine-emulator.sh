#!/bin/sh
# Runs a cross-built Windows program under Wine, quietly and without offering Mono or Gecko.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
