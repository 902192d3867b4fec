#pragma once
// How a save ended, one word from the storage up to the note's own words about it.

namespace note {

// Saved, or why not. ReadOnly is the note's read-only attribute, a deliberate way to freeze it;
// Failed is any reason the user cannot act on by name.
enum class SaveResult { Saved, ReadOnly, DiskFull, NoAccess, InUse, Failed };

}  // namespace note
