/* Preloaded into a program to count the frames it presents: every glXSwapBuffers call adds one to
   a counter in the file named by TESSARIN_SWAP_COUNTER_FILE (mapped shared, so a reader sees it at
   once), then goes on to the real call. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void (*SwapFunction) (void*, unsigned long);

static volatile uint64_t* mapCounter (void)
{
    const char* path = getenv ("TESSARIN_SWAP_COUNTER_FILE");
    if (path == NULL)
        return NULL;
    int fd = open (path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return NULL;
    if (ftruncate (fd, (off_t) sizeof (uint64_t)) != 0)
    {
        close (fd);
        return NULL;
    }
    void* p = mmap (NULL, sizeof (uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close (fd);
    return p == MAP_FAILED ? NULL : (volatile uint64_t*) p;
}

__attribute__ ((visibility ("default"))) void glXSwapBuffers (void* display, unsigned long drawable)
{
    static SwapFunction real = NULL;
    static volatile uint64_t* counter = NULL;
    static int initialised = 0;

    if (! __atomic_load_n (&initialised, __ATOMIC_ACQUIRE))
    {
        real = (SwapFunction) dlsym (RTLD_NEXT, "glXSwapBuffers");
        counter = mapCounter();
        __atomic_store_n (&initialised, 1, __ATOMIC_RELEASE);
    }

    if (counter != NULL)
        __atomic_add_fetch (counter, 1, __ATOMIC_RELAXED);
    if (real != NULL)
        real (display, drawable);
}
