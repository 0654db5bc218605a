# Install rules and the Debian package (make install, make package).
#
# A plain install puts the three programs in bin/. The Debian package follows the
# Debian habit: the launcher and the demo browser in /usr/games, the video player in
# /usr/bin. Both come from one build: the two games are installed by two rules in two
# components, and each way of installing picks one.
include(GNUInstallDirs)

set(GRIMVALE_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
set(GRIMVALE_PACKAGING_BUILD ${CMAKE_BINARY_DIR}/packaging)
set(GRIMVALE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/grimvale)

install(TARGETS reelix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(TARGETS grimvale vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT games_in_bin)
install(TARGETS grimvale vantrel RUNTIME DESTINATION games COMPONENT games_in_games EXCLUDE_FROM_ALL)

# Files made at build time: compressed manual pages and changelog (gzip -n: no time
# stamp, so the package is the same from one build to the next), icons drawn from SVG.
set(generated)
function(grimvale_gzip source_in output)
    get_filename_component(name ${output} NAME_WLE)
    configure_file(${source_in} ${GRIMVALE_PACKAGING_BUILD}/${name} @ONLY)
    add_custom_command(OUTPUT ${GRIMVALE_PACKAGING_BUILD}/${output}
                       COMMAND gzip -9nc ${GRIMVALE_PACKAGING_BUILD}/${name} > ${GRIMVALE_PACKAGING_BUILD}/${output}
                       DEPENDS ${GRIMVALE_PACKAGING_BUILD}/${name} VERBATIM)
    set(generated ${generated} ${GRIMVALE_PACKAGING_BUILD}/${output} PARENT_SCOPE)
endfunction()
grimvale_gzip(${GRIMVALE_PACKAGING_SOURCE}/man/grimvale.6.in grimvale.6.gz)
grimvale_gzip(${GRIMVALE_PACKAGING_SOURCE}/man/vantrel.6.in vantrel.6.gz)
grimvale_gzip(${GRIMVALE_PACKAGING_SOURCE}/man/reelix.1.in reelix.1.gz)
grimvale_gzip(${GRIMVALE_PACKAGING_SOURCE}/changelog changelog.gz)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(GRIMVALE_ICON_SIZES 16 24 32 48 64 128 256)
foreach(program grimvale vantrel reelix)
    set(svg ${GRIMVALE_PACKAGING_SOURCE}/icons/${program}.svg)
    install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT data)
    foreach(size ${GRIMVALE_ICON_SIZES})
        set(png ${GRIMVALE_PACKAGING_BUILD}/icons/${size}/${program}.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIMVALE_PACKAGING_BUILD}/icons/${size}
                           COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                           DEPENDS ${svg} VERBATIM)
        list(APPEND generated ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                COMPONENT data)
    endforeach()
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${generated})

configure_file(${GRIMVALE_PACKAGING_SOURCE}/org.corvantis.grimvale.metainfo.xml
               ${GRIMVALE_PACKAGING_BUILD}/org.corvantis.grimvale.metainfo.xml @ONLY)
install(FILES ${GRIMVALE_PACKAGING_BUILD}/org.corvantis.grimvale.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT data)
install(FILES ${GRIMVALE_PACKAGING_SOURCE}/org.corvantis.grimvale.desktop
              ${GRIMVALE_PACKAGING_SOURCE}/org.corvantis.vantrel.desktop
              ${GRIMVALE_PACKAGING_SOURCE}/org.corvantis.reelix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT data)
install(FILES ${GRIMVALE_PACKAGING_BUILD}/grimvale.6.gz ${GRIMVALE_PACKAGING_BUILD}/vantrel.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
install(FILES ${GRIMVALE_PACKAGING_BUILD}/reelix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT data)
install(FILES ${GRIMVALE_PACKAGING_SOURCE}/copyright ${GRIMVALE_PACKAGING_BUILD}/changelog.gz
        DESTINATION ${GRIMVALE_DOCDIR} COMPONENT data)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
