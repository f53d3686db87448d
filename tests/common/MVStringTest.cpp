// tests/common/MVStringTest.cpp - placeholder until the string tests land.
