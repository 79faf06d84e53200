/*
 * Both operators pass their bytes to zapisz(), which hands them to write() at once, unbuffered.
 */
#include <unistd.h>

#include <cstring>
#include <iostream>

namespace std {

strumien_nagrania cout{STDOUT_FILENO};
strumien_nagrania cerr{STDERR_FILENO};

strumien_nagrania& strumien_nagrania::operator<<(char znak) {
  zapisz(&znak, 1);
  return *this;
}

strumien_nagrania& strumien_nagrania::operator<<(const char* napis) {
  zapisz(napis, strlen(napis));
  return *this;
}

void strumien_nagrania::zapisz(const char* bajty, size_t ile) {
  while (ile > 0 && !blad_) {
    const ssize_t zapisane = write(deskryptor_, bajty, ile);
    // Zero ends the loop too, which might otherwise never finish.
    if (zapisane <= 0) {
      blad_ = true;
    } else {
      // write() may take only part: 3 of 10 bytes leaves 7.
      bajty += zapisane;
      ile -= static_cast<size_t>(zapisane);
    }
  }
}

}  // namespace std
