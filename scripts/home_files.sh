#!/bin/sh
# Lists the program's own files in the user's home (desktop entry, file type, recoveries, any
# setting or cache), with size and time, so that `make test` can show it left them as they were.
find "$HOME/.local/share" "$HOME/.config" "$HOME/.cache" -iname '*kalvero*' \
    -printf '%p %s %T@\n' 2>/dev/null | sort
