# fish completion for vellumin: commands, options, the output types the program itself lists, files.
set -l commands convert types history
complete -c vellumin -n "not __fish_seen_subcommand_from $commands" -a "$commands"
complete -c vellumin -n "not __fish_seen_subcommand_from $commands" -l version -d 'the version'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l to -x -a "(vellumin types 2>/dev/null)" -d 'the output type'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l name -x -d 'the result\'s name, without extension'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l output-dir -x -a "(__fish_complete_directories)" -d 'put the results in DIR'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l beside -d 'put each result in its input\'s folder'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -s j -l jobs -x -d 'conversions on this machine at once'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l server-jobs -x -d 'conversions on the server at once'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l json -d 'one JSON object per input'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -s y -l yes -d 'convert without asking'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -s q -l quiet -d 'no progress on standard error'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l on-server -d 'convert on the server'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l quality -x -a "small medium high best" -d 'encoder settings for the result'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l audio-bitrate -x -d 'the sound\'s bit rate in kbit/s'
complete -c vellumin -n "__fish_seen_subcommand_from convert" -l max-size -x -d 'the longest side of pictures and videos'
complete -c vellumin -l help -d 'the usage'
