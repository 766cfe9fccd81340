// Standard output and standard error go to the host whole, byte for byte:
// the runtime's own writer without a file system breaks the output into
// lines for the console and cannot report a failed write.
mergeInto(LibraryManager.library, {
  fd_write__deps: [],
  fd_write__postset: '',
  fd_write: function (fd, iov, iovcnt, pnum) {
    let num = 0;
    for (let i = 0; i < iovcnt; i++) {
      const ptr = HEAPU32[(iov + 8 * i) >> 2];
      const len = HEAPU32[(iov + 8 * i + 4) >> 2];
      const err = Module.host.write(fd, HEAPU8.subarray(ptr, ptr + len));
      if (err) return err;
      num += len;
    }
    HEAPU32[pnum >> 2] = num;
    return 0;
  },
});
