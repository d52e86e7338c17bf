#pragma once

#include <QString>
#include <vector>

namespace content {

struct Album {
    QString folder;    // the folder's name, as fromNativeName gives it
    QString title;     // for display: the sound's name without ".mp3"
    QString soundPath; // base + folder + "/" + the sound's real name
    QString page;      // base + folder + "/" + "index.htm" in any letter case; empty: none
};

// The albums of a content folder (base ends in '/'), in ascending byte order
// of their folder names. An album is a sub-folder (or a symbolic link to one)
// whose name begins with neither "." nor "_" and that holds an MP3 file: a
// regular file (or a link to one) whose name ends in ".mp3" in any letter
// case and does not begin with "." (hidden). Its sound is the first MP3 file
// with ASCII letters compared as small letters, then by bytes. A folder that
// cannot be listed is left out. A base that cannot be listed gives none.
// Its page is its file (or link to one) named "index.htm", in that letter case
// when there is one, else the first in byte order that matches it ignoring case.
std::vector<Album> scanCatalogue(const QString& base);

} // namespace content
