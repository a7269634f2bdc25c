#pragma once
// What the programs' main() share: the process-wide settings a program makes once,
// first thing, and the reading of whole-number arguments.

namespace host {

// Keeps freed heap memory in the process instead of handing it back to the system at
// every free. Mesa allocates and frees a buffer in every draw call; with the C
// library's default thresholds each such free trims the heap and the next draw faults
// the pages in again (a dozen brk calls and hundreds of page faults per menu frame).
// Raises the trim threshold to 512 MiB and the mmap threshold to 32 MiB.
void keepHeap();

// `text` as a whole number from `least` to `most` into `out`: false (out unchanged) for
// anything else, a sign or a digit out of place, or a value out of range.
bool parseWholeNumber(const char* text, long least, long most, int& out);

} // namespace host
