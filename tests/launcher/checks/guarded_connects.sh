#!/usr/bin/env bash
# The screens and the start-up connect signals to code of ours only through
# screens::connectGuarded, so that no exception leaves a slot into Qt's signal dispatch.
# A plain connect must be on the list below, with the reason it needs no guard.
set -u
source_dir=${1:?usage: guarded_connects.sh SOURCE_DIR}

# file|what the line holds|why it may stay plain
allowed=(
    "launcher/screens/error_report.h|QObject::connect(sender, signal, context, GuardedSlot|the helper itself"
    "launcher/screens/cd_chooser.cpp|connect(quit_, &QPushButton::clicked, this, &QDialog::reject)|Qt's button to Qt's reject: no code of ours runs"
    "launcher/screens/find_dialog.cpp|connect(cancel, &QPushButton::clicked, this, &QDialog::hide)|Qt's button to Qt's hide: no code of ours runs"
    "launcher/screens/find_dialog.cpp|connect(find_, &QPushButton::clicked, this, &FindDialog::find)|passed on as a signal, whose receivers connect through the helper"
)

cd "$source_dir" || exit 1
status=0
used=()
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    text=${rest#*:}
    ok=false
    for i in "${!allowed[@]}"; do
        IFS='|' read -r allowed_file allowed_text _ <<<"${allowed[$i]}"
        if [[ $file == "$allowed_file" && $text == *"$allowed_text"* ]]; then
            ok=true
            used[i]=1
        fi
    done
    if ! $ok; then
        echo "plain connect (use screens::connectGuarded, or allow it here with a reason): $hit"
        status=1
    fi
done < <(grep -rnE '(^|[^[:alnum:]_])connect[[:space:]]*\(' launcher/screens launcher/app)

for i in "${!allowed[@]}"; do
    if [[ -z ${used[i]:-} ]]; then
        echo "allowed connect no longer found: ${allowed[$i]}"
        status=1
    fi
done
[[ $status == 0 ]] && echo "PASS"
exit $status
