// A disk that can turn read-only or full under SQLite, for store tests that may run as root.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tavlo::testing {

// While it lives, every SQLite connection opened without a named VFS goes through it: files are
// opened, read and written by the system's VFS unless a fault is switched on.
//
// readOnly: the folder and its files cannot be written, the way permissions or a read-only mount
// refuse it (root ignores permission bits, so tests cannot use them): opening a file for writing
// gives it read-only, creating or deleting a file fails. Set it before opening a store.
// full: every write fails as on a full disk; it applies to files already open.
class FaultyDisk {
 public:
  std::atomic<bool> readOnly{false};
  std::atomic<bool> full{false};

  FaultyDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.pNext = nullptr;
    vfs_.zName = "tavlo-faulty-disk";
    vfs_.pAppData = this;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() { sqlite3_vfs_unregister(&vfs_); }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

 private:
  // Our handle, with the system VFS's handle right behind it in the same allocation.
  struct File {
    sqlite3_file base;
    FaultyDisk* disk;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FaultyDisk* Of(sqlite3_vfs* vfs) { return static_cast<FaultyDisk*>(vfs->pAppData); }
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    FaultyDisk* disk = Of(vfs);
    File* file = Of(out);
    file->base.pMethods = nullptr;
    file->disk = disk;
    if (disk->readOnly && name && (flags & SQLITE_OPEN_READWRITE)) {
      if (access(name, F_OK) != 0) return SQLITE_CANTOPEN;
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int realFlags = 0;
    const int rc = disk->real_->xOpen(disk->real_, name, file->real(), flags, &realFlags);
    if (outFlags) *outFlags = realFlags;
    if (rc != SQLITE_OK) return rc;
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    FaultyDisk* disk = Of(vfs);
    if (disk->readOnly) return SQLITE_IOERR_DELETE;
    return disk->real_->xDelete(disk->real_, name, syncDir);
  }

  static int Close(sqlite3_file* f) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  }
  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (Of(f)->disk->full) return SQLITE_FULL;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xWrite(real, data, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Of(f)->disk->readOnly) return SQLITE_IOERR_TRUNCATE;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xTruncate(real, size);
  }

  // The rest forwards to the system's handle.
  template <auto Member, typename... Args>
  static int Forward(sqlite3_file* f, Args... args) {
    sqlite3_file* real = Of(f)->real();
    return (real->pMethods->*Member)(real, args...);
  }
  static void ShmBarrier(sqlite3_file* f) {
    sqlite3_file* real = Of(f)->real();
    real->pMethods->xShmBarrier(real);
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      &Close,
      &Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
      &Write,
      &Truncate,
      &Forward<&sqlite3_io_methods::xSync, int>,
      &Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
      &Forward<&sqlite3_io_methods::xLock, int>,
      &Forward<&sqlite3_io_methods::xUnlock, int>,
      &Forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
      &Forward<&sqlite3_io_methods::xFileControl, int, void*>,
      &Forward<&sqlite3_io_methods::xSectorSize>,
      &Forward<&sqlite3_io_methods::xDeviceCharacteristics>,
      &Forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
      &Forward<&sqlite3_io_methods::xShmLock, int, int, int>,
      &ShmBarrier,
      &Forward<&sqlite3_io_methods::xShmUnmap, int>,
      &Forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
      &Forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
  };

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace tavlo::testing
