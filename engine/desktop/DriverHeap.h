#pragma once

// How the C library's heap treats the memory the GL driver frees every frame.
//
// A software GL driver (llvmpipe) gathers each frame's triangles, and each draw's
// vertices copied from our arrays, into blocks it allocates as the frame goes and
// frees when the frame is drawn. By default the C library hands the top of the heap
// back to the kernel as soon as some 128 KB lie free there, so the next frame's
// copies write into pages the kernel must find, clear and map again: some 170 page
// faults a late-game frame on the batched path, the kernel's work on the game's own
// thread, costing it more than the batching saved. Keeping freed memory for the
// next frame makes those pages stay mapped; the peak memory does not grow, since the
// heap only stays at the size it already reached. (Setting this also keeps blocks of
// 128 KB and more mapped on their own, as they are at first; the driver's per-frame
// blocks are smaller, and the page faults show it: one or two a frame.)
class DriverHeap {
 public:
  // Once, before the first frame: the heap keeps up to kKeptFree bytes free at its top.
  static void keepFreedPages();

  static constexpr int kKeptFree = 64 * 1024 * 1024;  // bytes: far above a frame's churn (1 to 3 MB)
};
