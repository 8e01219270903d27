#include "board/Mutex.h"

#include <new>

namespace board {

void initialiseMutex(pthread_mutex_t& mutex, std::FILE* stream, const char* failure) {
    if (pthread_mutex_init(&mutex, nullptr) == 0) return;
    std::fprintf(stream, "%s\n", failure);
    std::fflush(stream);
    // A failed pthread_mutex_init leaves the object undefined; the static
    // initialiser makes it a default mutex that nothing has used yet.
    new (&mutex) pthread_mutex_t PTHREAD_MUTEX_INITIALIZER;
}

}  // namespace board
