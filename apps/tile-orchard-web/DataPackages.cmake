# Which assets the browser downloads before the game starts and which after the board shows.
#
# The start package holds what the first screens draw: the board and tile art, the fruit
# pictures level 1 deals (its "listItemDataOnMaps"; the other pictures come later, and the
# level screen that needs one first shows its loading state until it is in), the game's two fonts (the level screen's caption is set in the title font), the
# menu's art (logo, buttons, panels, icons, the coin), the level screen's booster footer, the
# wheel's icon on its header and the level list's cells, the end-of-level screens' art (the rays
# behind the stars, the multiplier bar's pointer), the hand guides, the small manifests
# and the first levels. After the board shows come, one after the other: the sounds (small, heard
# at the first tap), the late package (the other fruit pictures, the second picture set, the
# reward, chest and wheel art, the shop's coin packs, the later levels, licences) and the
# music. Art asked for before it is in draws from the frame it arrives (engine/render
# Sprite.h). A later level's own file and each later picture are also staged on their own
# (assets/NewLevel/Level<n>.tmj, assets/Sprite/<theme>/<n>.png in the site), so the level
# screen can fetch just those files when the player opens such a level first. The first download stays under its limit
# (TILE_WEB_FIRST_SCREEN_LIMIT), which the site's build enforces.

# Paths relative to the assets folder, as regular expressions, that belong to the start.
set(TILE_WEB_START_PATTERNS
    "^Board/"
    "^Fonts/(Quicksand|OrchardTitle)-Bold\\.ttf$"
    "^UI/logo\\.png$"
    "^UI/chest/(chest_closed|light_rays)\\.png$"
    "^UI/(buttons|panels|icons|stars|loading|particles|boosters|levels)/"
    "^UI/coins/coin\\.png$"
    "^UI/wheel/spin_icon\\.png$"
    "^UI/wheel/wheel_pointer\\.png$"
    "^HandGuide2?\\.png$"
    "^[^/]*manifest\\.json$"
    "^Audio/manifest\\.json$"
    "^Settings/")
# Served as files of their own by the page (manifest icons, favicon); not in the packages.
set(TILE_WEB_OMITTED_PATTERNS "^Icons/")

# Sounds and music: packages of their own, after the start.
set(TILE_WEB_MUSIC_PATTERN "^Audio/Music/")
set(TILE_WEB_SOUNDS_PATTERN "^Audio/")

# tile_web_split_assets(ASSETS_DIR START_LEVELS START_VAR LATE_VAR SOUNDS_VAR MUSIC_VAR)
# Fills the four variables with absolute file paths; levels 1..START_LEVELS
# ("NewLevel/Level<n>.tmj") go to the start.
function(tile_web_split_assets assets start_levels start_var late_var sounds_var music_var)
    file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${assets}/*)
    # The pictures level 1 deals, from its settings ("listItemDataOnMaps": "1,2,3,4").
    set(level1 ${assets}/NewLevel/Level1.tmj)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${level1})
    file(READ ${level1} level1_text)
    string(JSON property_count LENGTH "${level1_text}" properties)
    set(first_pictures)
    math(EXPR last "${property_count} - 1")
    foreach(i RANGE ${last})
        string(JSON property_name GET "${level1_text}" properties ${i} name)
        if(property_name STREQUAL "listItemDataOnMaps")
            string(JSON first_pictures GET "${level1_text}" properties ${i} value)
        endif()
    endforeach()
    string(REPLACE "," ";" first_pictures "${first_pictures}")
    if(NOT first_pictures)
        message(FATAL_ERROR "${level1} lists no pictures (listItemDataOnMaps)")
    endif()
    list(SORT files)
    set(start)
    set(late)
    set(sounds)
    set(music)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH rel ${assets} ${file})
        set(omitted FALSE)
        foreach(pattern IN LISTS TILE_WEB_OMITTED_PATTERNS)
            if(rel MATCHES "${pattern}")
                set(omitted TRUE)
            endif()
        endforeach()
        if(omitted)
            continue()
        endif()
        set(at_start FALSE)
        foreach(pattern IN LISTS TILE_WEB_START_PATTERNS)
            if(rel MATCHES "${pattern}")
                set(at_start TRUE)
            endif()
        endforeach()
        if(rel MATCHES "^NewLevel/Level([0-9]+)\\.tmj$" AND CMAKE_MATCH_1 LESS_EQUAL start_levels)
            set(at_start TRUE)
        endif()
        if(rel MATCHES "^Sprite/fruits/([0-9]+)\\.png$")
            string(STRIP "${CMAKE_MATCH_1}" number)
            foreach(picture IN LISTS first_pictures)
                string(STRIP "${picture}" picture)
                if(number EQUAL picture)
                    set(at_start TRUE)
                endif()
            endforeach()
        endif()
        if(at_start)
            list(APPEND start ${file})
        elseif(rel MATCHES "${TILE_WEB_MUSIC_PATTERN}")
            list(APPEND music ${file})
        elseif(rel MATCHES "${TILE_WEB_SOUNDS_PATTERN}")
            list(APPEND sounds ${file})
        else()
            list(APPEND late ${file})
        endif()
    endforeach()
    set(${start_var} ${start} PARENT_SCOPE)
    set(${late_var} ${late} PARENT_SCOPE)
    set(${sounds_var} ${sounds} PARENT_SCOPE)
    set(${music_var} ${music} PARENT_SCOPE)
endfunction()
