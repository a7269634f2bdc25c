#pragma once
// Process-wide settings that a program makes once, first thing in main().

namespace host {

// Keeps freed heap memory in the process instead of handing it back to the system at
// every free. Mesa allocates and frees a buffer in every draw call; with the C
// library's default thresholds each such free trims the heap and the next draw faults
// the pages in again (a dozen brk calls and hundreds of page faults per menu frame).
// Raises the trim threshold to 512 MiB and the mmap threshold to 32 MiB.
void keepHeap();

} // namespace host
