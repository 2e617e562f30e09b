/*
 * Logs one line to the file named by the first argument.
 */
#include <Velmor3D/Velmor3D.h>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        return 2;
    }
    Velmor3D::Log::SetFileName(argv[1]);
    Velmor3D::Log::LogMessage("Host linked against the installed %s", "Velmor3D");
    return 0;
}
