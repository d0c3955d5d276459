// The one source of the tests' precompiled header target: it only builds the header.
