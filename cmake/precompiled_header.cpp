// The one source of each precompiled header target: it only builds the header.
