/*
 * Runs the showcase with the parsed command line and turns exceptions into exit code 1.
 */
#include "app/Options.h"
#include "app/Showcase.h"

#include <iostream>

int main(int argc, char** argv) {
    try {
        return showcase::runShowcase(showcase::parseOptions(argc, argv), std::cout, std::cerr);
    } catch (const std::invalid_argument& e) {
        // This handler must precede the one for its base std::exception, or the usage text would
        // not print.
        std::cerr << "showcase: " << e.what() << "\n" << showcase::usage();
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "showcase: " << e.what() << "\n";
        return 1;
    }
}
