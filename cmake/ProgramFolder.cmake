# Assembles share/tavimor of the program folder: resources, designs, help, compiled catalogues and
# the archiver wrapper. Runs on every build so that edited resources reach the program folder.
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)

set(_share_src ${CMAKE_SOURCE_DIR}/share/tavimor)
# po/<language>/<domain>.po becomes locale/<language>/<domain>.mo; the program loads every .mo of
# its language folder, so each part of the program keeps its own catalogue.
file(GLOB _po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*/*.po)

set(_mo_outputs)
foreach(_po ${_po_files})
  get_filename_component(_domain ${_po} NAME_WE)
  get_filename_component(_lang_dir ${_po} DIRECTORY)
  get_filename_component(_lang ${_lang_dir} NAME)
  set(_mo ${TAVIMOR_SHARE_DIR}/locale/${_lang}/${_domain}.mo)
  add_custom_command(
    OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIMOR_SHARE_DIR}/locale/${_lang}
    COMMAND ${MSGFMT_EXECUTABLE} --check-format -o ${_mo} ${_po}
    DEPENDS ${_po}
    COMMENT "Compiling catalogue ${_lang}/${_domain}")
  list(APPEND _mo_outputs ${_mo})
endforeach()

add_custom_target(program_share ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIMOR_SHARE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_share_src} ${TAVIMOR_SHARE_DIR}
  DEPENDS ${_mo_outputs}
  COMMENT "Assembling the program folder")
