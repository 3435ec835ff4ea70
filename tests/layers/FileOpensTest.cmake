# The file-open scan on a table of one-line sources: each case is a line of code and whether the
# scan must report it. Then the scan as a program on a tree with one file opened by path must
# fail naming its line, and pass over the excepted files.
#   cmake -DWORK=<scratch folder> -P FileOpensTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/FileOpens.cmake)

set(cases
    "std::ifstream in(path)|wrong"
    "std::ofstream out(name, std::ios::binary)|wrong"
    "FILE* f = fopen(path.c_str(), \"rb\")|wrong"
    "int fd = ::open(path, O_RDONLY)|wrong"
    "int fd = open(path, O_RDONLY | O_CLOEXEC)|wrong"
    "if (std::filesystem::is_regular_file(p)) {|wrong"
    "bool there = fs::exists(dir / name)|wrong"
    "for (auto& e : std::filesystem::directory_iterator(dir)) {|wrong"
    "music_ = Mix_LoadMUS(path.c_str())|wrong"
    "Mix_Chunk* c = Mix_LoadWAV(path)|wrong"
    "TTF_Font* f = TTF_OpenFont(file.c_str(), 12)|wrong"
    "SDL_Surface* s = IMG_Load(name)|wrong"
    "SDL_RWops* rw = SDL_RWFromFile(path, \"rb\")|wrong"
    "music_ = Mix_LoadMUS_RW(Resources::openLocated(where), 1)|ok"
    "TTF_Font* f = TTF_OpenFontRW(stream, 1, 12)|ok"
    "SDL_Surface* s = IMG_Load_RW(rw, 1)|ok"
    "auto bytes = Resources::readBytes(name)|ok"
    "std::string folder = std::filesystem::path(name).parent_path().generic_string()|ok"
    "bool GlyphTable::open(int pixelSize) {|ok"
    "if (dialog.open(panel)) {|ok"
    "opener->open(url)|ok"
    "return x; // not std::ifstream in(path) here|ok"
)
set(failures "")
check_scan_cases(file_opens ${WORK} "${cases}" failures)

# The program: a file opened by path fails the run, named by its line; the reader may.
set(tree ${WORK}/program)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/engine/io/Resources.cpp "std::ifstream in(path);\n")
file(WRITE ${tree}/screens/MenuLayer.cpp "#include <fstream>\n\nvoid f() { std::ifstream in(\"x\"); }\n")
check_scan_program(${CMAKE_CURRENT_LIST_DIR}/FileOpens.cmake ${tree} "screens/MenuLayer.cpp:3: opens a file by path"
                   "Resources.cpp" failures)

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
