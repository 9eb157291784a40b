#pragma once

#include <string>

namespace test {

// A piece of a real colour file: comments, tabs, CR LF, bytes of another code
// page in a comment, and the vehicle's line among its neighbours. Every front
// end's run from start to end repaints infernus in it.
inline std::string sampleColourFileWith(const std::string& infernusLine) {
    return "# carcols.dat\r\n"
           "col\r\n"
           "0,0,0\t\t# 0 black\r\n"
           "245,245,245\t# 1 white, \xe9\xe8\r\n"
           "end\r\n"
           "car\r\n"
           "# name, colour pairs\r\n"
           "idaho,\t4,1,\t123,1\r\n" +
           infernusLine +
           "\r\n"
           "infernus2, 1,1\r\n"
           "cheetah, 1,1,\t2,2\r\n"
           "end\r\n";
}

}  // namespace test
