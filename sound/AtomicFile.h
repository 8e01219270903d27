#pragma once
// Replacing a file so that a power cut or a full medium never leaves it
// half-written: the new content goes to a temporary file beside it, reaches
// the medium, and only then takes the old file's name.

#include <string>
#include <vector>

// Writes `content` to `path`. Returns false when anything failed; the file at
// `path` is then exactly as it was and no temporary file is left behind.
bool writeFileAtomically(const std::string& path, const std::string& content);

namespace tinyxml2 {
class XMLDocument;
}

// Saves a document on the read-only flash file system: remounts it writable,
// lets it settle, removes what interrupted saves left in the file's
// directory, writes atomically, syncs and remounts it read-only, also
// when the write fails. Returns whether the document was saved.
bool saveDocumentToFlash(const tinyxml2::XMLDocument& doc, const std::string& path);

// Moves a file that could not be read out of the way before it is rewritten,
// on the flash file system as saveDocumentToFlash does: to `path` +
// ".unreadable", replacing an older copy there, so that a file damaged by
// one bad byte can still be mended by hand. Returns the copy's path, or
// an empty string when the file could not be moved.
std::string setAsideUnreadable(const std::string& path);

// Removes the temporary files that interrupted saves left in `dirs`, for
// start-up. Remounts the medium writable only when there is one to remove.
void removeStaleSaveFiles(const std::vector<std::string>& dirs);
