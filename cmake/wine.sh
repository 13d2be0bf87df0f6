#!/bin/sh
# Runs a Windows program under Wine, with address-space randomisation off
# where the machine allows it. Wine maps a few regions at fixed addresses as
# it starts; with the address space randomised, a start now and then finds
# one taken ("failed to map the shared user data") and the program never
# runs. The Wine processes it starts inherit the setting.
#   sh cmake/wine.sh PROGRAM [ARGUMENT...]
if setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R wine "$@"
fi
exec wine "$@"
