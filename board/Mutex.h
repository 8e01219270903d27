#pragma once
// How the program's objects set up the POSIX mutexes their threads share:
// one way for all, in the owner's constructor before any thread or call can
// take the mutex.
//
// The mutex gets default attributes. When the system refuses (for want of
// resources), `failure` is written as one line on `stream` and the mutex is
// given the static initialiser instead, which asks nothing of the system:
// the owner goes on and its queue is still guarded, never an uninitialised
// mutex taken by two threads.

#include <pthread.h>

#include <cstdio>

namespace board {

void initialiseMutex(pthread_mutex_t& mutex, std::FILE* stream, const char* failure);

}  // namespace board
