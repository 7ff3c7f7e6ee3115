# Run by cpack once it has made the package: gives the package's members (debian-binary,
# control.tar.gz, data.tar.gz) mode 0644 in the package's ar headers. cpack writes there the
# modes its files were made with, which the builder's umask decides, so the same source would
# give different bytes under different umasks.
#
# An ar archive is "!<arch>\n" and then, for each member, a 60-byte header and the member's
# bytes, padded to an even length. In the header, the mode is 8 bytes from offset 40 and the
# size 10 bytes from offset 48, both in ASCII.
set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/member-mode)
file(WRITE ${mode_file} "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE ${package} package_size)
    set(header 8)
    while(header LESS package_size)
        math(EXPR mode "${header} + 40")
        math(EXPR size "${header} + 48")
        file(READ ${package} member_size OFFSET ${size} LIMIT 10)
        execute_process(COMMAND dd of=${package} bs=1 seek=${mode} conv=notrunc status=none
            INPUT_FILE ${mode_file} COMMAND_ERROR_IS_FATAL ANY)
        string(STRIP "${member_size}" member_size)
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
file(REMOVE ${mode_file})
