#pragma once
// A scratch object of the calling thread, kept from call to call so that
// the many glyphs of a conversion allocate once.
//
// Not thread_local: glibc registers the destructor of each thread_local
// object with an allocation of its own the first time a thread touches
// it, and when that allocation fails (a worker short of memory) it ends
// the process on the spot ("failed to register TLS destructor"). A key of
// the thread library takes no allocation for its first keys, and the
// object is made with new, whose failure is a std::bad_alloc that a worker
// short of memory hands back.

#include <pthread.h>

#include <new>

namespace typoran {

// The calling thread's T, value-initialised on its first use and destroyed
// when the thread ends. Throws std::bad_alloc when it cannot be made.
template <typename T>
T& ThreadScratch() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        if (pthread_key_create(&made, [](void* object) { delete static_cast<T*>(object); }) != 0)
            throw std::bad_alloc();
        return made;
    }();
    if (void* object = pthread_getspecific(key)) return *static_cast<T*>(object);
    T* object = new T();
    if (pthread_setspecific(key, object) != 0) {
        delete object;
        throw std::bad_alloc();
    }
    return *object;
}

}  // namespace typoran
