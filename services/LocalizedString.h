#pragma once

/// The display text of `key` from the localisation file of the device's language ("Localized_ja"
/// for Japanese, "Localized_en" for every other language), or `key` itself (the very pointer) when
/// the file has no text for it. `comment` is a reference wording for translators and is ignored.
///
/// The file is read by the first lookup and kept for the run; while the table is empty (file
/// missing, empty or without an entry) every lookup reads the file again. A returned text lives
/// until the program ends (or until LocalizedStringReset); use it at once, do not keep the pointer.
const char* LocalizedString(const char* key, const char* comment);

/// Drops the loaded table so that the next lookup reads the file again (for tests that switch the
/// language or the resources). Pointers handed out before become invalid.
void LocalizedStringReset();
