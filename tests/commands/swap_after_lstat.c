// Test-only, preloaded into one save: right after the save has looked at the
// name in HMI_SWAP_NAME with lstat(), puts a symbolic link to
// HMI_SWAP_LINK_TO in its place, once, as another program could at that
// moment. Any failure to do so ends the program, so that a test never takes
// a save that met no swap for one that withstood it.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static bool swapped = false;

static void swap_if_named(char const* path)
{
    char const* name = getenv("HMI_SWAP_NAME");
    char const* link_to = getenv("HMI_SWAP_LINK_TO");
    if (swapped || !name || !link_to || strcmp(path, name) != 0)
        return;
    swapped = true;
    char link[4096];
    if (snprintf(link, sizeof link, "%s.swapping", name) >= (int)sizeof link || symlink(link_to, link) != 0
        || rename(link, name) != 0)
        abort();
}

int lstat(char const* restrict path, struct stat* restrict status)
{
    static int (*real)(char const*, struct stat*) = NULL;
    if (!real)
        real = (int (*)(char const*, struct stat*))dlsym(RTLD_NEXT, "lstat");
    if (!real)
        abort();
    int const result = real(path, status);
    swap_if_named(path);
    return result;
}
