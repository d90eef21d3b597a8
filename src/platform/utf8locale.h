#pragma once
// The programs read and write UTF-8 whatever the locale: project and
// generated files go through their own codec, file names and the console
// are UTF-8. The C library's character type follows suit.

namespace tess {

// Called first thing in main(), before the application object: when the
// locale the environment names has a character type other than UTF-8 (no
// locale at all gives "C", which is ASCII), the UTF-8 one of the same
// language takes its place, or C.UTF-8, in this process and in the
// environment its children inherit; every other category stays as it was.
// The application object takes the locale from the environment when it is
// made; Qt 6.8 and later switch a character type that is not UTF-8 there
// themselves, with a warning of four lines on standard error in every run,
// while Qt 6.4 keeps it. Given a UTF-8 one, every Qt runs the same and
// says nothing.
void useUtf8CharacterType();

} // namespace tess
