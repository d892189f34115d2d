# Writes a C++ source that holds PNG files as byte arrays, each as a ButtonPicture named after
# its file: album_view.png becomes gfx::button_pictures::kAlbumView.
#   cmake -DFOLDER=<png folder> -DNAMES=<name,name,...> -DOUTPUT=<file.cpp> -P embed_pictures.cmake
string(REPLACE "," ";" names "${NAMES}")
set(text "// Made by the build from the PNG files in resources/; do not edit.\n")
string(APPEND text "#include \"gfx/button_pictures.h\"\n\nnamespace gfx {\n\nnamespace button_pictures {\n")
foreach(name IN LISTS names)
  file(READ "${FOLDER}/${name}.png" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line (CMake's regular expressions have no counted repetition).
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  # album_view -> AlbumView
  string(REPLACE "_" ";" words "${name}")
  set(symbol "")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND symbol "${first}${rest}")
  endforeach()
  string(APPEND text "\nstatic const unsigned char k${symbol}Bytes[] = {\n    ${bytes}\n};\n")
  string(APPEND text "const ButtonPicture k${symbol}{k${symbol}Bytes, sizeof k${symbol}Bytes};\n")
endforeach()
string(APPEND text "\n}  // namespace button_pictures\n\n}  // namespace gfx\n")
# Only a changed source is rewritten, so that an unchanged picture set rebuilds nothing.
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
