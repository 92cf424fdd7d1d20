# Files of the application shell: the two help files and the two circulars.

# Help files: our own HTML documents, shipped under the names the program opens.
set(CA_HELP_OUTPUTS)
foreach(pair "manuale.html|manuale.hlp" "NORMATIVA.html|NORMATIVA.hlp")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(
        OUTPUT "${CA_PROGRAM_DIR}/${target}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/help/${source}" "${CA_PROGRAM_DIR}/${target}"
        DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/help/${source}"
        COMMENT "Guida ${target}"
        VERBATIM)
    list(APPEND CA_HELP_OUTPUTS "${CA_PROGRAM_DIR}/${target}")
endforeach()
add_custom_target(ca_help_files ALL DEPENDS ${CA_HELP_OUTPUTS})

# The circulars: reference sheets written as PDF by a small Qt program at build time.
if(CA_BUILD_UI)
    add_executable(ca_make_circulars circulars/make_circulars.cpp)
    target_link_libraries(ca_make_circulars PRIVATE Qt6::Gui ca_options)
    # A build tool, not part of the program folder.
    set_target_properties(ca_make_circulars PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")
    set(CA_CIRCULARS
        "${CA_PROGRAM_DIR}/Circolare_del_17_marzo_2017_n_14.pdf"
        "${CA_PROGRAM_DIR}/Circolare_del_27_aprile_2017_n_19.pdf")
    add_custom_command(
        OUTPUT ${CA_CIRCULARS}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:ca_make_circulars> "${CA_PROGRAM_DIR}"
        DEPENDS ca_make_circulars
        COMMENT "Circolari in PDF"
        VERBATIM)
    add_custom_target(ca_circulars ALL DEPENDS ${CA_CIRCULARS})
endif()
