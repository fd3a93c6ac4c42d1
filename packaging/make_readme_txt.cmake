# cmake -DPANDOC=<pandoc> -DSOURCE=<README.md> -DOUT=<README.txt> -DVERSION=<x.y.z> -P make_readme_txt.cmake
# The README as plain text with Windows line ends, for Notepad: no Markdown links or pictures
# that point at files the zip does not have; the pages with their pictures are in help\.
execute_process(
  COMMAND ${PANDOC} --from gfm --to plain --columns 100 --lua-filter ${CMAKE_CURRENT_LIST_DIR}/help_links.lua
          ${SOURCE}
  OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pandoc failed on ${SOURCE}: ${result}")
endif()
set(text "Kestrafold ${VERSION}. The same pages with their pictures, and the other pages: open\nhelp\\index.html in this folder.\n\n${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
