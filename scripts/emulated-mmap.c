/*
 * Preloaded into the 32-bit Wine processes that run under the user-mode
 * emulator (qemu-i386 7.2), never into a program we ship.
 *
 * Without its preloader (Debian ships none) 32-bit Wine reserves the address
 * space itself at every process start: it asks for large ranges with
 * MAP_FIXED_NOREPLACE and halves a range whenever the answer lies elsewhere.
 * The emulator of Debian 12 does not know that flag and treats the address as
 * a hint, so every refusal comes back as a mapping somewhere else. Wine keeps
 * the part of such a mapping that lies above its user space, which fills the
 * emulated address space, and then halves every range down to 64 KiB: some
 * 20,000 mappings and a minute or more per process, and later "failed to map
 * the shared user data". Here a mapping that did not land where
 * MAP_FIXED_NOREPLACE asked is undone and reported as the kernel would report
 * it (EEXIST), so Wine's reservation takes a few hundred calls.
 *
 * Built with gcc -m32 by scripts/wine-env; the 64-bit programs that Wine starts
 * (its server) ignore it, with a warning from their loader.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

static void *map_pages(void *address, size_t length, int protection, int flags, int fd, uint64_t offset) {
  if (offset % 4096 != 0) {
    errno = EINVAL;
    return MAP_FAILED;
  }
  /* mmap2 counts the offset in pages, which reaches beyond 4 GiB. */
  void *mapped = (void *)syscall(SYS_mmap2, address, length, protection, flags, fd, (unsigned long)(offset / 4096));
  if (mapped != MAP_FAILED && (flags & MAP_FIXED_NOREPLACE) && mapped != address) {
    syscall(SYS_munmap, mapped, length);
    errno = EEXIST;
    return MAP_FAILED;
  }
  return mapped;
}

void *mmap(void *address, size_t length, int protection, int flags, int fd, off_t offset) {
  return map_pages(address, length, protection, flags, fd, (uint64_t)(uint32_t)offset);
}

void *mmap64(void *address, size_t length, int protection, int flags, int fd, off64_t offset) {
  return map_pages(address, length, protection, flags, fd, (uint64_t)offset);
}
