/* Preloaded into the runner: once a temporary folder has been made, every further
 * allocation fails, as when memory runs out at that moment. glibc only. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>

extern void* __libc_malloc(size_t size);

static int g_failing = 0;

char* mkdtemp(char* pattern) {
  char* (*real)(char*) = (char* (*)(char*))dlsym(RTLD_NEXT, "mkdtemp");
  char* made = real(pattern);
  if (made != NULL) g_failing = 1;
  return made;
}

void* malloc(size_t size) {
  return g_failing ? NULL : __libc_malloc(size);
}
