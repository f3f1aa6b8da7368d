// Removed once the protocol core has sources of its own.
