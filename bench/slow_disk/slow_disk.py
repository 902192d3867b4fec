#!/usr/bin/python3
"""A slow disk for the typing benchmarks: a FUSE file system that passes everything through to a
backing folder, except that each flush to disk (fsync) takes a set time and writes go at a set
rate, one at a time, as on a USB stick or a network share.

    slow_disk.py BACKING MOUNTPOINT [--flush-ms 1000] [--write-mb-per-s 20]

Runs in the foreground until the mount point is unmounted (umount or fusermount -u).
"""
import argparse
import errno
import os
import threading
import time

from fusepy import FUSE, FuseOSError, Operations

MEGABYTE = 1024 * 1024


class SlowDisk(Operations):
    use_ns = True  # utimens in nanoseconds

    def __init__(self, backing, flush_s, write_bytes_per_s):
        self.backing = os.path.realpath(backing)
        self.flush_s = flush_s
        self.write_bytes_per_s = write_bytes_per_s
        # The device does one thing at a time: a flush holds up the writes behind it.
        self.device = threading.Lock()

    def _full(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    # Names and attributes, as the backing folder has them.
    def access(self, path, mode):
        if not os.access(self._full(path), mode):
            raise FuseOSError(errno.EACCES)

    def getattr(self, path, fh=None):
        st = os.lstat(self._full(path)) if fh is None else os.fstat(fh)
        keys = ('st_mode', 'st_nlink', 'st_uid', 'st_gid', 'st_size', 'st_ino', 'st_dev', 'st_blocks',
                'st_blksize', 'st_rdev')
        attrs = {key: getattr(st, key) for key in keys}
        for name in ('atime', 'mtime', 'ctime'):
            attrs['st_' + name] = getattr(st, 'st_' + name + '_ns')
        return attrs

    def chmod(self, path, mode):
        os.chmod(self._full(path), mode)

    def chown(self, path, uid, gid):
        os.lchown(self._full(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self._full(path), ns=times, follow_symlinks=False) if times else os.utime(self._full(path))

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._full(path))

    def readlink(self, path):
        return os.readlink(self._full(path))

    def mkdir(self, path, mode):
        os.mkdir(self._full(path), mode)

    def rmdir(self, path):
        os.rmdir(self._full(path))

    def mknod(self, path, mode, dev):
        os.mknod(self._full(path), mode, dev)

    def unlink(self, path):
        os.unlink(self._full(path))

    def symlink(self, target, source):
        os.symlink(source, self._full(target))

    def link(self, target, source):
        os.link(self._full(source), self._full(target))

    def rename(self, old, new):
        os.rename(self._full(old), self._full(new))

    def statfs(self, path):
        st = os.statvfs(self._full(path))
        keys = ('f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail', 'f_ffree', 'f_files', 'f_flag',
                'f_frsize', 'f_namemax')
        return {key: getattr(st, key) for key in keys}

    # Wine keeps the DOS attributes (hidden, read-only) in extended attributes.
    def getxattr(self, path, name, position=0):
        try:
            return os.getxattr(self._full(path), name, follow_symlinks=False)
        except OSError as e:
            raise FuseOSError(errno.ENODATA if e.errno == errno.ENODATA else e.errno)

    def setxattr(self, path, name, value, options, position=0):
        os.setxattr(self._full(path), name, value, options, follow_symlinks=False)

    def listxattr(self, path):
        return os.listxattr(self._full(path), follow_symlinks=False)

    def removexattr(self, path, name):
        os.removexattr(self._full(path), name, follow_symlinks=False)

    # File contents: reads as fast as the backing folder, writes and flushes slow.
    def open(self, path, flags):
        return os.open(self._full(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self._full(path), os.O_RDWR | os.O_CREAT, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        with self.device:
            time.sleep(len(data) / self.write_bytes_per_s)
            return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        if fh is None:
            os.truncate(self._full(path), length)
        else:
            os.ftruncate(fh, length)

    def fsync(self, path, datasync, fh):
        with self.device:
            time.sleep(self.flush_s)
            os.fsync(fh)

    def flush(self, path, fh):
        return 0  # a close, not a flush to disk

    def release(self, path, fh):
        os.close(fh)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('backing')
    parser.add_argument('mountpoint')
    parser.add_argument('--flush-ms', type=float, default=1000)
    parser.add_argument('--write-mb-per-s', type=float, default=20)
    args = parser.parse_args()
    disk = SlowDisk(args.backing, args.flush_ms / 1000.0, args.write_mb_per_s * MEGABYTE)
    # Threads of its own, so that one flush under way does not hold up another file's reads.
    FUSE(disk, args.mountpoint, foreground=True, nothreads=False, big_writes=True, max_write=128 * 1024,
         fsname='note-slow-disk')


if __name__ == '__main__':
    main()
