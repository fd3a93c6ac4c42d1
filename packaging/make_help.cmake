# cmake -DPANDOC=<pandoc> -DSOURCE=<repository> -DOUT=<folder> -DREMOVAL=<file.nsh> -P make_help.cmake
# The user pages (README.md as index.html, docs/*.md but the development notes) rendered to HTML
# for the help folder beside the program, with the pictures they show beside them; and REMOVAL,
# the uninstaller's lines that delete exactly these files, so that it never removes a file of
# the person's own in a help folder that was there before.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB pages RELATIVE ${SOURCE}/docs ${SOURCE}/docs/*.md)
list(REMOVE_ITEM pages development.md)
list(SORT pages)
list(JOIN pages " " names)
set(ENV{KF_HELP_PAGES} "${names}")
set(filter ${CMAKE_CURRENT_LIST_DIR}/help_links.lua)
set(header ${CMAKE_CURRENT_LIST_DIR}/help_header.html)

function(render source target)
  # The page's title: its first heading.
  file(STRINGS ${source} headings REGEX "^# ")
  list(GET headings 0 title)
  string(REGEX REPLACE "^# " "" title "${title}")
  string(REPLACE "`" "" title "${title}")
  execute_process(
    COMMAND ${PANDOC} --from gfm --to html5 --standalone --lua-filter ${filter}
            --include-before-body ${header} --metadata "pagetitle=${title}" --metadata lang=en
            --output ${target} ${source}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pandoc failed on ${source}: ${result}")
  endif()
endfunction()

render(${SOURCE}/README.md ${OUT}/index.html)
foreach(page IN LISTS pages)
  string(REGEX REPLACE "\\.md$" ".html" html ${page})
  render(${SOURCE}/docs/${page} ${OUT}/${html})
endforeach()
file(GLOB pictures ${SOURCE}/docs/*.png)
file(COPY ${pictures} DESTINATION ${OUT})

file(GLOB shipped RELATIVE ${OUT} ${OUT}/*)
list(SORT shipped)
set(removal "; Written by make_help.cmake: the help files this installer puts in $INSTDIR\\help.\n")
foreach(name IN LISTS shipped)
  string(REPLACE "$" "$$" name "${name}")
  string(APPEND removal "Delete \"$INSTDIR\\help\\${name}\"\n")
endforeach()
file(WRITE ${REMOVAL} "${removal}")
