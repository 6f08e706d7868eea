# bash completion for vellumin: commands, options, the output types the program itself lists, files.
_vellumin()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "convert types history --version --help" -- "$cur"))
        [[ $cur != -* ]] && COMPREPLY+=($(compgen -f -- "$cur"))
        return
    fi
    [[ ${COMP_WORDS[1]} == convert ]] || return
    case $prev in
        --to)
            COMPREPLY=($(compgen -W "$("${COMP_WORDS[0]}" types 2>/dev/null | cut -f1)" -- "$cur"))
            return ;;
        --output-dir)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --quality)
            COMPREPLY=($(compgen -W "small medium high best" -- "$cur"))
            return ;;
        --name | --jobs | -j | --server-jobs | --audio-bitrate | --max-size)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--to --name --output-dir --beside --jobs --server-jobs --json --yes --quiet --on-server --quality --audio-bitrate --max-size --all-tracks --keep-metadata --keep-metadata=no-location --combine --help --" -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _vellumin vellumin
