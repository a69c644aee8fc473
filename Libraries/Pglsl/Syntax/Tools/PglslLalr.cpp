// PglslLalr: the LALR(1) generator of the shader language's parse tables.
//
//   PglslLalr <grammar> [--output <file.cpp> --header <include> --namespace <name>]
//
// Reads the grammar (numbered symbols, then the rules; see Grammar.h), prints
// "N states, N shifts, N gotos, N reduces, N accept, N conflicts" and one line per conflict, and with
// --output writes the table code there. Exits 1 when the grammar cannot be read or written.

#include "Pglsl/Syntax/Grammar.h"
#include "Pglsl/Syntax/LalrTables.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main (int argc, char** argv)
{
    std::string grammarPath, outputPath, header, namespaceName;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        auto value = [&] (std::string& target)
        {
            if (i + 1 >= argc)
                return false;
            target = argv[++i];
            return true;
        };

        bool ok = true;
        if (argument == "--output")
            ok = value (outputPath);
        else if (argument == "--header")
            ok = value (header);
        else if (argument == "--namespace")
            ok = value (namespaceName);
        else if (grammarPath.empty() && argument.rfind ("--", 0) != 0)
            grammarPath = argument;
        else
            ok = false;

        if (! ok)
        {
            std::cerr << "PglslLalr: unexpected argument " << argument << "\n";
            return 1;
        }
    }

    if (grammarPath.empty() || (! outputPath.empty() && (header.empty() || namespaceName.empty())))
    {
        std::cerr << "usage: PglslLalr <grammar> [--output <file.cpp> --header <include> --namespace <name>]\n";
        return 1;
    }

    std::ifstream input (grammarPath, std::ios::binary);
    if (! input)
    {
        std::cerr << "PglslLalr: cannot read " << grammarPath << "\n";
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();

    pglsl::Grammar grammar;
    std::string error;
    if (! grammar.parse (text.str(), error))
    {
        std::cerr << grammarPath << ": " << error << "\n";
        return 1;
    }

    const pglsl::LalrTables tables (grammar);
    std::cout << tables.getSummary() << "\n";
    for (const auto& conflict : tables.getConflicts())
        std::cout << "  conflict in " << conflict << "\n";

    if (! outputPath.empty())
    {
        const auto slash = grammarPath.find_last_of ("/\\");
        const auto code = tables.generateCode (header, namespaceName,
                                               slash == std::string::npos ? grammarPath : grammarPath.substr (slash + 1));
        // Written beside and moved into place, so that a failed run never leaves half a file.
        const std::string temporary = outputPath + ".partial";
        {
            std::ofstream output (temporary, std::ios::binary | std::ios::trunc);
            output << code;
            output.close();
            if (! output)
            {
                std::cerr << "PglslLalr: cannot write " << temporary << "\n";
                return 1;
            }
        }
        if (std::rename (temporary.c_str(), outputPath.c_str()) != 0)
        {
            std::cerr << "PglslLalr: cannot write " << outputPath << "\n";
            return 1;
        }
    }
    return 0;
}
