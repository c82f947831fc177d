# Writes DATA/files.txt, the data folder's list of the files the game reads: one path a line,
# relative to the folder, sorted. The game checks every one at start-up and names the first that is
# missing or unreadable on its "cannot start" screen. The developers' notes and the font's licence
# text are no files the game reads, and an installed game leaves the notes out.
#   cmake -DDATA=DATA_DIR -P list_data_files.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${DATA}" "${DATA}/*")
list(FILTER files EXCLUDE REGEX "^files\\.txt$|\\.md$|(^|/)inventory\\.txt$|-copyright\\.txt$")
list(SORT files)
string(JOIN "\n" text ${files})
set(text "# Every file of the data folder the game needs; written by the build.\n${text}\n")
set(list "${DATA}/files.txt")
set(old "")
if(EXISTS "${list}")
  file(READ "${list}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${list}" "${text}")
endif()
