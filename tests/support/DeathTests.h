#pragma once
// Death tests re-execute the test binary, which qemu-user cannot do; the
// native and sanitizer runs cover them.

#include <gtest/gtest.h>

#ifdef TIRNEL_TESTS_UNDER_EMULATOR
#define SKIP_DEATH_TEST_UNDER_EMULATOR() GTEST_SKIP() << "death tests cannot re-execute the binary under qemu-user"
#else
#define SKIP_DEATH_TEST_UNDER_EMULATOR() (void)0
#endif
