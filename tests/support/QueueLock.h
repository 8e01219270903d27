#pragma once
// A reader's queue is shared between its thread and the main thread, so
// every use of it must hold the queue's lock. The lock is made recursive
// and held by the test around each use: a use that released it without
// having taken it ends the test's own hold, whose release then fails.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <initializer_list>
#include <utility>

using QueueUse = std::pair<const char*, std::function<void()>>;

inline void expectEveryUseHoldsTheLock(pthread_mutex_t& queueMutex, std::initializer_list<QueueUse> uses) {
    pthread_mutex_destroy(&queueMutex);
    pthread_mutexattr_t recursive;
    pthread_mutexattr_init(&recursive);
    pthread_mutexattr_settype(&recursive, PTHREAD_MUTEX_RECURSIVE);
    ASSERT_EQ(pthread_mutex_init(&queueMutex, &recursive), 0);
    pthread_mutexattr_destroy(&recursive);
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        ASSERT_EQ(pthread_mutex_lock(&queueMutex), 0);
        use();
        EXPECT_EQ(pthread_mutex_unlock(&queueMutex), 0) << "the call released a lock it did not take";
    }
}
