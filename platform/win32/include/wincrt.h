// The Windows C-runtime calls that Linux lacks, from the SDK's <stdio.h>,
// <stdlib.h> and <sys/stat.h> (which this header must not shadow). Paths are Windows texts,
// mapped as the kernel's file calls map them.
#pragma once

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

typedef int errno_t;

// Opens a file; 0 and the stream on success, the errno value otherwise (and a
// null stream). The text-mode letter 't' is accepted and means nothing here.
errno_t fopen_s(FILE** file, const char* fileName, const char* mode);

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFIFO 0x1000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040

// The file status record. Its mode uses the _S_IF values above.
struct _stat {
  unsigned int st_dev;
  unsigned short st_ino;
  unsigned short st_mode;
  short st_nlink;
  short st_uid;
  short st_gid;
  unsigned int st_rdev;
  long long st_size;
#ifdef st_mtime
  // The C library spells the time fields as macros over timespec members.
  struct timespec st_atim;
  struct timespec st_mtim;
  struct timespec st_ctim;
#else
  time_t st_atime;
  time_t st_mtime;
  time_t st_ctime;
#endif
};

// 0 and the record filled in, or -1 with errno set.
int _stat(const char* path, struct _stat* buffer);

// A random number from the system's cryptographically secure generator: 0
// and the number, or EINVAL for a null pointer.
errno_t rand_s(unsigned int* randomValue);
