// bench_framewatch -- COMMAND ARGS...: runs a video player and reports, from outside it,
// when its first picture reached the middle of the screen and how much CPU it used.
// Prints "first_frame_ms N cpu_s S exit E" (N is -1 when no picture was seen).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A video frame is coloured; window backgrounds, the root and black bars are not.
bool showsPicture(const QImage& image) {
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
            coloured += high - low > 60;
        }
    return coloured * 4 > image.width() * image.height();
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    while (first < argc && std::string_view(argv[first]) != "--")
        ++first;
    if (first + 1 >= argc) {
        std::fprintf(stderr, "usage: bench_framewatch -- COMMAND ARGS...\n");
        return 2;
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QRect patch(area.center() - QPoint(16, 16), QSize(32, 32));

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t pid = 0;
    // The player's own output goes to stderr; stdout carries only the result line.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    const int spawned = posix_spawnp(&pid, argv[first + 1], &actions, nullptr, argv + first + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::perror(argv[first + 1]);
        return 2;
    }
    long firstFrameMs = -1;
    int status = 0;
    rusage usage{};
    bool reaped = false;
    while (firstFrameMs < 0 && Clock::now() - start < std::chrono::seconds(20)) {
        const QImage image =
            screen->grabWindow(0, patch.x(), patch.y(), patch.width(), patch.height()).toImage();
        if (showsPicture(image)) {
            firstFrameMs =
                long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
            break;
        }
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            reaped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!reaped)
        wait4(pid, &status, 0, &usage);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("first_frame_ms %ld cpu_s %.3f exit %d\n", firstFrameMs, cpu,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
