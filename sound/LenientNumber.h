#pragma once
// Numbers in the instrument's XML files are read leniently: leading blanks
// and a sign are allowed, then the leading digits count; text without digits
// reads as 0. Out-of-range values saturate instead of wrapping.

int lenientInt(const char* text);
